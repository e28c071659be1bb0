#pragma once
// JSON records: plain structs whose members are the JSON member names, written in declaration
// order. nlohmann's own field macros only serve the sorted json type, hence this small helper.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Keeps object members in insertion order, so records read back as they were declared.
using Json = nlohmann::ordered_json;

namespace record_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

[[noreturn]] inline void TypeError(const Json& j, std::string_view want) {
    throw Json::type_error::create(
        302, std::string("type must be ").append(want).append(", but is ").append(j.type_name()),
        &j);
}

// The message of a nested error without nlohmann's "[json.exception.x.n] " prefix.
inline std::string Reason(const Json::exception& e) {
    std::string_view text = e.what();
    if (const size_t end = text.find("] "); !text.empty() && text[0] == '[' && end != text.npos)
        text.remove_prefix(end + 2);
    return std::string(text);
}

// Rethrows a nested error with where it happened, e.g. "boardList: [3]: [1]: type must be...".
[[noreturn]] inline void Rethrow(const Json::exception& e, std::string_view where) {
    throw Json::type_error::create(302, std::string(where).append(": ").append(Reason(e)), nullptr);
}

// Stricter than nlohmann's conversions: a bool is not a number, 1.5 is not an int, and an int
// out of range is an error rather than a wrapped value.
template <class T>
void Read(const Json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) TypeError(j, "boolean");
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            const auto n = j.get<std::uint64_t>();
            if (!std::in_range<T>(n)) TypeError(j, "an integer in range");
            out = static_cast<T>(n);
        } else if (j.is_number_integer()) {
            const auto n = j.get<std::int64_t>();
            if (!std::in_range<T>(n)) TypeError(j, "an integer in range");
            out = static_cast<T>(n);
        } else if (j.is_number_float()) {
            // 5.0 is the integer 5 (other writers print whole numbers so); 5.5 is not.
            const double d = j.get<double>();
            if (std::trunc(d) != d || d < -9.2e18 || d > 9.2e18 ||
                !std::in_range<T>(static_cast<std::int64_t>(d)))
                TypeError(j, "integer");
            out = static_cast<T>(static_cast<std::int64_t>(d));
        } else {
            TypeError(j, "integer");
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) TypeError(j, "number");
        out = j.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) TypeError(j, "string");
        out = j.get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) TypeError(j, "array");
        T items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Each element starts default-constructed, so a record element keeps its defaults.
            typename T::value_type item{};
            try {
                Read(j[i], item);
            } catch (const Json::exception& e) {
                Rethrow(e, "[" + std::to_string(i) + "]");
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else {
        // Records (through their from_json) and anything else nlohmann knows.
        j.get_to(out);
    }
}

inline void RequireObject(const Json& j) {
    if (!j.is_object()) TypeError(j, "object");
}

// While set, a member that cannot be read keeps its current value and its name and reason
// are noted here, instead of failing the whole record.
inline thread_local std::vector<std::string>* tMemberProblems = nullptr;

template <class T>
void ReadMember(const Json& j, const char* name, T& out) {
    const auto it = j.find(name);
    if (it == j.end()) return;  // missing members keep their current values
    if (std::vector<std::string>* problems = tMemberProblems) {
        T value = out;
        try {
            Read(*it, value);
            out = std::move(value);
        } catch (const Json::exception& e) {
            problems->push_back(std::string(name).append(": ").append(Reason(e)));
        }
        return;
    }
    try {
        Read(*it, out);
    } catch (const Json::exception& e) {
        Rethrow(e, name);
    }
}

}  // namespace record_detail

/// nlohmann's parser recurses once per level of nesting, so outside text nested deep enough
/// would exhaust the stack. Our records nest a few levels; texts are measured first.
inline constexpr int kMaxJsonDepth = 64;

/// Whether no array or object in text nests deeper than limit (strings are skipped).
inline bool JsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

/// The compact JSON text of anything nlohmann can write: 12, true, "text", records, vectors.
/// Invalid UTF-8 in strings is replaced (U+FFFD) rather than thrown.
template <class T>
std::string ToJsonText(const T& value) {
    const Json j = value;
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// Reads text into out. Members missing from the text keep out's current values, unknown members
/// are ignored. On a parse or type error returns false, sets *error and leaves out unchanged;
/// never throws.
template <class T>
bool FromJsonText(std::string_view text, T& out, std::string* error = nullptr) {
    if (!JsonDepthWithin(text)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        const Json j = Json::parse(text.begin(), text.end());
        T value = out;
        record_detail::Read(j, value);
        out = std::move(value);
        return true;
    } catch (const Json::exception& e) {
        if (error) *error = record_detail::Reason(e);
        return false;
    }
}

/// Reads a record member by member: text that does not parse, or is not an object, fails as
/// FromJsonText does; a member of the wrong type keeps out's current value and is named in
/// *problems ("coins: type must be integer, but is string"). JSON null reads as nothing: false
/// with an empty *error. Never throws.
template <class T>
bool FromJsonTextByMember(std::string_view text, T& out, std::vector<std::string>& problems,
                          std::string* error = nullptr) {
    if (error) error->clear();
    if (!JsonDepthWithin(text)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        const Json j = Json::parse(text.begin(), text.end());
        if (j.is_null()) return false;
        record_detail::RequireObject(j);
        T value = out;
        std::vector<std::string>* saved = record_detail::tMemberProblems;
        record_detail::tMemberProblems = &problems;
        try {
            record_detail::Read(j, value);
        } catch (...) {
            record_detail::tMemberProblems = saved;
            throw;
        }
        record_detail::tMemberProblems = saved;
        out = std::move(value);
        return true;
    } catch (const Json::exception& e) {
        if (error) *error = record_detail::Reason(e);
        return false;
    }
}

}  // namespace engine

// Applies m to each argument (C++20 __VA_OPT__ recursion; up to 256 arguments).
#define VOLLEY_RECORD_PARENS ()
#define VOLLEY_RECORD_EXPAND(...) \
    VOLLEY_RECORD_EXPAND3(        \
        VOLLEY_RECORD_EXPAND3(VOLLEY_RECORD_EXPAND3(VOLLEY_RECORD_EXPAND3(__VA_ARGS__))))
#define VOLLEY_RECORD_EXPAND3(...) \
    VOLLEY_RECORD_EXPAND2(         \
        VOLLEY_RECORD_EXPAND2(VOLLEY_RECORD_EXPAND2(VOLLEY_RECORD_EXPAND2(__VA_ARGS__))))
#define VOLLEY_RECORD_EXPAND2(...) \
    VOLLEY_RECORD_EXPAND1(         \
        VOLLEY_RECORD_EXPAND1(VOLLEY_RECORD_EXPAND1(VOLLEY_RECORD_EXPAND1(__VA_ARGS__))))
#define VOLLEY_RECORD_EXPAND1(...) __VA_ARGS__
#define VOLLEY_RECORD_FOR_EACH(m, ...) \
    __VA_OPT__(VOLLEY_RECORD_EXPAND(VOLLEY_RECORD_FOR_EACH_STEP(m, __VA_ARGS__)))
#define VOLLEY_RECORD_FOR_EACH_STEP(m, first, ...) \
    m(first) __VA_OPT__(VOLLEY_RECORD_FOR_EACH_AGAIN VOLLEY_RECORD_PARENS(m, __VA_ARGS__))
#define VOLLEY_RECORD_FOR_EACH_AGAIN() VOLLEY_RECORD_FOR_EACH_STEP

#define VOLLEY_RECORD_WRITE_MEMBER(member) volley_json[#member] = volley_value.member;
#define VOLLEY_RECORD_READ_MEMBER(member) \
    ::engine::record_detail::ReadMember(volley_json, #member, volley_value.member);

/// Inside a plain struct: VOLLEY_RECORD(Type, member1, member2, ...) makes the struct a JSON
/// record. Members are written in the listed order; reading skips missing and unknown members
/// and throws nlohmann's exception on a wrong type (use FromJsonText, which never throws).
#define VOLLEY_RECORD(Type, ...)                                                   \
    friend void to_json(::engine::Json& volley_json, const Type& volley_value) {   \
        volley_json = ::engine::Json::object();                                    \
        (void)volley_value;                                                        \
        VOLLEY_RECORD_FOR_EACH(VOLLEY_RECORD_WRITE_MEMBER, __VA_ARGS__)            \
    }                                                                              \
    friend void from_json(const ::engine::Json& volley_json, Type& volley_value) { \
        ::engine::record_detail::RequireObject(volley_json);                       \
        VOLLEY_RECORD_FOR_EACH(VOLLEY_RECORD_READ_MEMBER, __VA_ARGS__)             \
    }
