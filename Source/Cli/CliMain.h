#pragma once

// Runs tessivox-cli with the given arguments; returns the exit status.
int RunCli(int argc, char** argv);
