/*
 * Carries the bridge's typed calls to the installed host or to the object itself, and turns
 * failures into a log line and an empty optional. Calls and reads first check that a host, and the
 * class or object, is there, then run the lookup through Answer, which also checks the result's
 * type. Writes make the same first checks but go straight to the setter, and look up the current
 * value only to explain a refusal.
 */
#include "platform/java_bridge.h"

#include <exception>

#include "engine/log.h"
#include "platform/java_host.h"

namespace platform {

const char* JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "void";
        case JavaType::Boolean:
            return "boolean";
        case JavaType::Int:
            return "int";
        case JavaType::Long:
            return "long";
        case JavaType::Float:
            return "float";
        case JavaType::Double:
            return "double";
        case JavaType::String:
            return "String";
        case JavaType::Object:
            return "Object";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new type is not handled.
    return "void";
}

namespace {

void Fail(const std::string& text) { engine::Log::Error("Java bridge: " + text); }

// Objects show their class, so a wrong argument is easy to spot in the log.
std::string Signature(const std::vector<JavaValue>& args) {
    // For the arguments 3, "a" and a null handle this builds "(int, String, null)".
    std::string text = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        const JavaRef* ref = std::get_if<JavaRef>(&args[i]);
        if (!ref)
            text += JavaTypeName(TypeOf(args[i]));
        else
            text += *ref ? (*ref)->ClassName() : "null";
    }
    return text + ")";
}

// Runs one host lookup and logs whatever makes it fail: a throw (Java's exception), no such
// member, or a result of another type than wanted. `args` is null for a field.
template <class Ask>
std::optional<JavaValue> Answer(const char* kind, const std::string& where,
                                const std::vector<JavaValue>* args, JavaType want, Ask&& ask) {
    // Two layers of absence: an empty optional means nothing matched, while a filled one holding
    // monostate is a void method that did answer.
    std::optional<JavaValue> result;
    try {
        result = ask();
    } catch (const std::exception& e) {
        Fail(where + " threw: " + e.what());
        return std::nullopt;
    } catch (...) {
        Fail(where + " threw");
        return std::nullopt;
    }
    if (!result) {
        Fail(std::string("no ") + kind + " " + where + (args ? Signature(*args) : ""));
        return std::nullopt;
    }
    // Java's null is a valid String as well as a valid Object; it reads as the empty text.
    const JavaRef* ref = std::get_if<JavaRef>(&*result);
    // Such a null is returned unchanged as a JavaRef. FromJavaValue then finds no std::string in
    // it and gives the default, "".
    bool nullString = want == JavaType::String && ref && !*ref;
    // Types must match exactly, with no widening: an int result fails when a long is wanted. A
    // caller wanting Void discards the result, so whatever comes back is accepted.
    if (want != JavaType::Void && TypeOf(*result) != want && !nullString) {
        Fail(where + (args ? " returns " : " is ") + JavaTypeName(TypeOf(*result)) + ", not " +
             JavaTypeName(want));
        return std::nullopt;
    }
    return result;
}

// A handle kept past its host is stale: it answers like the plain desktop does.
JavaHost* HostFor(const std::string& where) {
    JavaHost* host = GetJavaHost();
    if (!host) Fail("no Android host for " + where);
    return host;
}

// Checks the host before the class, so a missing host is logged once and not also as a missing
// class. Null means the failure is already logged and the caller just returns.
JavaHost* HostForClass(const std::string& cls, const std::string& member) {
    JavaHost* host = HostFor(cls + "." + member);
    if (host && !host->HasClass(cls)) {
        Fail("no class " + cls + " (for " + member + ")");
        return nullptr;
    }
    return host;
}

// Fills `where` with "Class.member" for later messages, but only for a non-null object, since the
// class name comes from it. False means the reason is already logged.
bool ObjectReady(const JavaRef& ref, const std::string& member, std::string& where) {
    if (!ref) {
        Fail("null object for " + member);
        return false;
    }
    where = ref->ClassName() + "." + member;
    return HostFor(where) != nullptr;
}

// Explains a refused write: an empty `current` means there is no such member, otherwise the two
// types are named.
void ReportBadSet(const char* kind, const std::string& where,
                  const std::optional<JavaValue>& current, const JavaValue& value) {
    if (!current)
        Fail(std::string("no ") + kind + " " + where);
    else
        Fail(std::string("cannot set ") + kind + " " + where + " of type " +
             JavaTypeName(TypeOf(*current)) + " to " + JavaTypeName(TypeOf(value)));
}

}  // namespace

namespace detail {

std::optional<JavaValue> CallStatic(const std::string& cls, const std::string& method,
                                    const std::vector<JavaValue>& args, JavaType want) {
    JavaHost* host = HostForClass(cls, method);
    if (!host) return std::nullopt;
    // The lambda may capture locals by reference because Answer runs it before returning.
    return Answer("static method", cls + "." + method, &args, want,
                  [&] { return host->CallStatic(cls, method, args); });
}

std::optional<JavaValue> GetStatic(const std::string& cls, const std::string& field,
                                   JavaType want) {
    JavaHost* host = HostForClass(cls, field);
    if (!host) return std::nullopt;
    return Answer("static field", cls + "." + field, nullptr, want,
                  [&] { return host->GetStatic(cls, field); });
}

void SetStatic(const std::string& cls, const std::string& field, const JavaValue& value) {
    JavaHost* host = HostForClass(cls, field);
    // Either the lookup failed and was logged, or the write succeeded; only a refusal by the host
    // goes on to the report.
    if (!host || host->SetStatic(cls, field, value)) return;
    ReportBadSet("static field", cls + "." + field, host->GetStatic(cls, field), value);
}

std::optional<JavaValue> CallObject(const JavaRef& ref, const std::string& method,
                                    const std::vector<JavaValue>& args, JavaType want) {
    std::string where;
    if (!ObjectReady(ref, method, where)) return std::nullopt;
    // The object answers for itself; the host was only required to be installed.
    return Answer("method", where, &args, want, [&] { return ref->Call(method, args); });
}

std::optional<JavaValue> CallStaticOf(const JavaRef& ref, const std::string& method,
                                      const std::vector<JavaValue>& args, JavaType want) {
    // Tested here because the class name is taken from the object; from there on it is an ordinary
    // static call, with the same checks and messages.
    if (!ref) {
        Fail("null object for static " + method);
        return std::nullopt;
    }
    return CallStatic(ref->ClassName(), method, args, want);
}

std::optional<JavaValue> GetObject(const JavaRef& ref, const std::string& field, JavaType want) {
    std::string where;
    if (!ObjectReady(ref, field, where)) return std::nullopt;
    return Answer("field", where, nullptr, want, [&] { return ref->Get(field); });
}

void SetObject(const JavaRef& ref, const std::string& field, const JavaValue& value) {
    std::string where;
    if (!ObjectReady(ref, field, where) || ref->Set(field, value)) return;
    ReportBadSet("field", where, ref->Get(field), value);
}

}  // namespace detail

JavaObject CurrentActivity() {
    JavaHost* host = HostFor("CurrentActivity()");
    if (!host) return JavaObject();
    // Logged but not fatal: the null reference is wrapped as it is and the caller gets an empty
    // handle.
    if (!host->CurrentActivity()) Fail("the Android host has no current activity");
    return JavaObject(host->CurrentActivity());
}

}  // namespace platform
