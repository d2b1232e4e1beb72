#pragma once

#include <string>

// Numbers in the tool's text output, the same under every locale: the
// shortest decimal that reads back as the same double.
void AppendNumber(std::string& out, double value);
