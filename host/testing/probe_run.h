// Runs a probe shell to its end and reads the report its page printed.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "testing/child_process.h"

namespace tavimek::testing {

using Json = nlohmann::json;

// The report a probe run printed: the last line of its output that is a
// JSON object (a desktop service may print a notice before it).
inline Json read_report(const std::string& output) {
  Json report;
  size_t begin = 0;
  while (begin < output.size()) {
    size_t end = output.find('\n', begin);
    if (end == std::string::npos) end = output.size();
    if (output[begin] == '{') {
      Json line = Json::parse(output.substr(begin, end - begin), nullptr, false);
      if (line.is_object()) report = std::move(line);
    }
    begin = end + 1;
  }
  return report;
}

// Runs a probe shell to its end and returns its report, or a description of
// what went wrong.
inline std::variant<Json, std::string> run_probe(ChildProcess& shell,
                                                 std::chrono::milliseconds limit) {
  const auto status = shell.wait_for_exit(limit);
  if (!status) return std::string("the probe did not report in time");
  if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    return "the probe failed (status " + std::to_string(*status) + "): " + shell.errors();
  }
  Json report = read_report(shell.output());
  if (!report.is_object()) return "no report in: " + shell.output();
  if (report.contains("failure"))
    return "the page failed: " + report.dump() + "\n" + shell.errors();
  return report;
}

}  // namespace tavimek::testing
