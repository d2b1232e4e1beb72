#pragma once

// Runs a short numpy/scipy computation as an independent oracle. The inputs
// reach the script as float64 arrays in the list `inputs`; the script leaves
// its answer in `out`, which comes back flattened as doubles.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

namespace oracle {

inline constexpr const char* kPython = "/usr/bin/python3";

inline bool HaveNumpy() {
    static const bool have =
        testsupport::Run(std::string(kPython) + " -c 'import numpy, scipy.signal' 2>/dev/null")
            .status == 0;
    return have;
}

inline bool WriteDoubles(const std::string& path, const std::vector<double>& values) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(values.data()),
              static_cast<std::streamsize>(values.size() * sizeof(double)));
    return static_cast<bool>(out);
}

inline std::vector<double> ReadDoubles(const std::string& path) {
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(path);
    std::vector<double> values(bytes.size() / sizeof(double));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
    return values;
}

// Returns an empty vector (and records a failure) when the script fails.
inline std::vector<double> Numpy(const std::string& script,
                                 const std::vector<std::vector<double>>& inputs = {}) {
    testsupport::TempDir dir;
    std::string prologue =
        "import numpy as np, scipy.signal, scipy.linalg, scipy.special\n"
        "inputs = []\n";
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string path = dir.File("in" + std::to_string(i) + ".bin");
        WriteDoubles(path, inputs[i]);
        prologue += "inputs.append(np.fromfile('" + path + "', dtype=np.float64))\n";
    }
    const std::string outPath = dir.File("out.bin");
    const std::string program = prologue + script + "\nnp.asarray(out, dtype=np.float64).ravel()" +
                                ".tofile('" + outPath + "')\n";
    const std::string scriptPath = dir.File("oracle.py");
    {
        std::ofstream file(scriptPath);
        file << program;
    }
    const auto result = testsupport::Run(std::string(kPython) + " " + scriptPath);
    EXPECT_EQ(result.status, 0) << "numpy oracle failed:\n" << script;
    if (result.status != 0) {
        return {};
    }
    return ReadDoubles(outPath);
}

}  // namespace oracle

#define REQUIRE_NUMPY()                                          \
    do {                                                         \
        if (!oracle::HaveNumpy())                                \
            GTEST_SKIP() << "numpy and scipy are not installed"; \
    } while (0)
