#pragma once
// The Java bridge: game code calls Android's Java classes and objects by name with typed
// arguments. The installed host answers (java_host.h); with none installed, every call logs one
// error and answers the default, which is how the plain desktop runs.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class JavaInstance;
using JavaRef = std::shared_ptr<JavaInstance>;
/// A value crossing the bridge. monostate is a void result; a null JavaRef is Java's null.
using JavaValue =
    std::variant<std::monostate, bool, int, long long, float, double, std::string, JavaRef>;

/// The Java types a JavaValue can hold, in the variant's order.
enum class JavaType { Void, Boolean, Int, Long, Float, Double, String, Object };

inline JavaType TypeOf(const JavaValue& value) { return static_cast<JavaType>(value.index()); }
/// Java's name for the type: "int", "String", "Object"...
const char* JavaTypeName(JavaType type);

class JavaObject;

namespace detail {

template <class T>
constexpr JavaType JavaTypeFor() {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<D>)
        return JavaType::Void;
    else if constexpr (std::is_same_v<D, bool>)
        return JavaType::Boolean;
    else if constexpr (std::is_same_v<D, int>)
        return JavaType::Int;
    else if constexpr (std::is_same_v<D, long long>)
        return JavaType::Long;
    else if constexpr (std::is_same_v<D, float>)
        return JavaType::Float;
    else if constexpr (std::is_same_v<D, double>)
        return JavaType::Double;
    else if constexpr (std::is_same_v<D, std::string>)
        return JavaType::String;
    else if constexpr (std::is_same_v<D, JavaObject> || std::is_same_v<D, JavaRef>)
        return JavaType::Object;
    else
        static_assert(!sizeof(D*),
                      "not a Java type: use bool, int, long long, float, double, "
                      "std::string or JavaObject");
}

template <class T>
JavaValue ToJavaValue(T&& value);

/// Unwraps a value already checked to be of R's type; anything else gives R's default.
template <class R>
R FromJavaValue(const std::optional<JavaValue>& value);

// The non-template half of each call. Failures are logged here, naming class and member, and
// answer nullopt; a result of another type than `want` counts as a failure (Void takes any).
std::optional<JavaValue> CallStatic(const std::string& cls, const std::string& method,
                                    const std::vector<JavaValue>& args, JavaType want);
std::optional<JavaValue> GetStatic(const std::string& cls, const std::string& field, JavaType want);
void SetStatic(const std::string& cls, const std::string& field, const JavaValue& value);
std::optional<JavaValue> CallObject(const JavaRef& ref, const std::string& method,
                                    const std::vector<JavaValue>& args, JavaType want);
// A static method of the object's class, reached through the object.
std::optional<JavaValue> CallStaticOf(const JavaRef& ref, const std::string& method,
                                      const std::vector<JavaValue>& args, JavaType want);
std::optional<JavaValue> GetObject(const JavaRef& ref, const std::string& field, JavaType want);
void SetObject(const JavaRef& ref, const std::string& field, const JavaValue& value);

}  // namespace detail

/// A Java class reached by name: static methods and fields.
class JavaClass {
  public:
    explicit JavaClass(std::string className) : mName(std::move(className)) {}

    /// Calls a static method; the overload is picked by the argument types, as Java would.
    template <class R = void, class... A>
    R CallStatic(const std::string& method, A&&... args) {
        return detail::FromJavaValue<R>(
            detail::CallStatic(mName, method, {detail::ToJavaValue(std::forward<A>(args))...},
                               detail::JavaTypeFor<R>()));
    }
    template <class R>
    R GetStatic(const std::string& field) {
        return detail::FromJavaValue<R>(detail::GetStatic(mName, field, detail::JavaTypeFor<R>()));
    }
    /// Only a value of the field's own type is taken.
    template <class V>
    void SetStatic(const std::string& field, V&& value) {
        detail::SetStatic(mName, field, detail::ToJavaValue(std::forward<V>(value)));
    }

    const std::string& Name() const { return mName; }

  private:
    std::string mName;
};

/// A Java object handle: instance methods and fields. Empty handles answer defaults.
class JavaObject {
  public:
    JavaObject() = default;
    explicit JavaObject(JavaRef ref) : mRef(std::move(ref)) {}

    template <class R = void, class... A>
    R Call(const std::string& method, A&&... args) {
        return detail::FromJavaValue<R>(
            detail::CallObject(mRef, method, {detail::ToJavaValue(std::forward<A>(args))...},
                               detail::JavaTypeFor<R>()));
    }
    /// Calls a static method of the object's class, as Java allows through an instance.
    template <class R = void, class... A>
    R CallStatic(const std::string& method, A&&... args) {
        return detail::FromJavaValue<R>(
            detail::CallStaticOf(mRef, method, {detail::ToJavaValue(std::forward<A>(args))...},
                                 detail::JavaTypeFor<R>()));
    }
    template <class R>
    R Get(const std::string& field) {
        return detail::FromJavaValue<R>(detail::GetObject(mRef, field, detail::JavaTypeFor<R>()));
    }
    template <class V>
    void Set(const std::string& field, V&& value) {
        detail::SetObject(mRef, field, detail::ToJavaValue(std::forward<V>(value)));
    }

    bool IsNull() const { return mRef == nullptr; }
    const JavaRef& Ref() const { return mRef; }

  private:
    JavaRef mRef;
};

/// The name a host registers a class's constructor under, as a static method returning the new
/// object (the JVM's own name for constructors).
inline constexpr const char* kJavaConstructor = "<init>";

/// `new cls(args...)`; an empty handle, with an error logged, when no constructor takes the
/// arguments.
template <class... A>
JavaObject NewJavaObject(const std::string& cls, A&&... args) {
    return detail::FromJavaValue<JavaObject>(detail::CallStatic(
        cls, kJavaConstructor, {detail::ToJavaValue(std::forward<A>(args))...}, JavaType::Object));
}

/// The engine's current Android activity (an object of class "android.app.Activity"); null, with
/// an error logged, when no host is installed.
JavaObject CurrentActivity();

namespace detail {

template <class T>
JavaValue ToJavaValue(T&& value) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, JavaValue> || std::is_same_v<D, std::string>)
        return std::forward<T>(value);
    else if constexpr (std::is_same_v<D, JavaObject>)
        return value.Ref();
    else if constexpr (std::is_same_v<D, std::nullptr_t>)
        return JavaRef{};
    else if constexpr (std::is_convertible_v<T&&, std::string_view>)
        return std::string(std::string_view(value));
    else {
        // Exact types only: a stray long or char would reach the wrong Java overload.
        static_assert(JavaTypeFor<D>() != JavaType::Void, "void is not an argument");
        return D(std::forward<T>(value));
    }
}

template <class R>
R FromJavaValue(const std::optional<JavaValue>& value) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, JavaObject>) {
        const JavaRef* ref = value ? std::get_if<JavaRef>(&*value) : nullptr;
        return ref ? JavaObject(*ref) : JavaObject();
    } else {
        const R* result = value ? std::get_if<R>(&*value) : nullptr;
        return result ? *result : R{};
    }
}

}  // namespace detail

}  // namespace platform
