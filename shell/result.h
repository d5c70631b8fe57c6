#pragma once
// How a call that can fail ended: the value it gives, or why it failed in the
// words people see ("Cannot write file "…". Permission denied"). Every call
// of shell/ that can fail answers with one; the type must be looked at, so a
// failure is said or deliberately dropped with (void), never lost by accident.

#include <stdexcept>
#include <string>
#include <utility>

namespace qm {

template <class T = void>
struct [[nodiscard]] Result {
    Result() = default;
    Result(T v) : value(std::move(v)) {}  // NOLINT: a value is a success

    T value{};
    // Empty on success; on failure never empty.
    std::string error;

    explicit operator bool() const { return error.empty(); }
    static Result failure(std::string why) {
        Result r;
        r.error = std::move(why);
        return r;
    }
    // For a caller above shell/ whose failures travel as exceptions: the
    // value, or std::runtime_error with the message.
    T valueOrThrow() && {
        if (!error.empty()) throw std::runtime_error(error);
        return std::move(value);
    }
};

template <>
struct [[nodiscard]] Result<void> {
    std::string error;

    explicit operator bool() const { return error.empty(); }
    static Result failure(std::string why) { return {std::move(why)}; }
};

}  // namespace qm
