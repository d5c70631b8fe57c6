#pragma once
// The tests' one ProgressLog: it keeps every line, each clear() starting a new
// file's log as the progress window shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/pipeline.h"

namespace qm {

class RecordingLog : public ProgressLog {
public:
    void clear() override { files.emplace_back(); }
    void add(const std::string& line) override {
        if (files.empty()) ADD_FAILURE() << "line before the log was cleared: " << line;
        else files.back().push_back(line);
        if (onAdd) onAdd(line);
    }
    // Called after each line is kept: a moment of the run to step in at.
    std::function<void(const std::string&)> onAdd;
    // The last file's lines; none before the first clear().
    const std::vector<std::string>& last() const {
        static const std::vector<std::string> none;
        return files.empty() ? none : files.back();
    }
    bool has(const std::string& line) const {
        return std::find(last().begin(), last().end(), line) != last().end();
    }
    std::vector<std::vector<std::string>> files;
};

}  // namespace qm
