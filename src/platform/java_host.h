#pragma once
// The host side of the Java bridge: the objects and static classes that answer calls. The
// emulated device (android_host.h) is built from these; a JNI port would answer the same calls.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/java_bridge.h"

namespace platform {

/// One method overload: answers nullopt when the arguments are not its parameter types.
using JavaMethod = std::function<std::optional<JavaValue>(const std::vector<JavaValue>&)>;

namespace detail {

template <class P>
std::remove_cvref_t<P> TakeArg(const JavaValue& value) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, JavaObject>)
        return JavaObject(std::get<JavaRef>(value));
    else
        return std::get<D>(value);
}

template <class R, class... P>
JavaMethod WrapTyped(std::function<R(P...)> fn) {
    return [fn = std::move(fn)](const std::vector<JavaValue>& args) -> std::optional<JavaValue> {
        if (args.size() != sizeof...(P)) return std::nullopt;
        return [&]<std::size_t... I>(std::index_sequence<I...>)->std::optional<JavaValue> {
            if (!((TypeOf(args[I]) == JavaTypeFor<P>()) && ...)) return std::nullopt;
            if constexpr (std::is_void_v<R>) {
                fn(TakeArg<P>(args[I])...);
                // Built in place: GCC 12 warns falsely on a moved-from empty variant.
                return std::optional<JavaValue>(std::in_place);
            } else {
                return ToJavaValue(fn(TakeArg<P>(args[I])...));
            }
        }
        (std::index_sequence_for<P...>{});
    };
}

}  // namespace detail

/// Turns a plain function or lambda into a method whose signature is its parameter types, e.g.
/// `[](JavaObject context, std::string key) { ... }` takes exactly (Object, String).
template <class F>
JavaMethod MakeJavaMethod(F fn) {
    return detail::WrapTyped(std::function{std::move(fn)});
}

/// The methods (with overloads) and fields of one class or object, by name.
class JavaMembers {
  public:
    /// Adds an overload; `fn` is a typed function as for MakeJavaMethod.
    template <class F>
    void AddMethod(const std::string& name, F fn) {
        mMethods[name].push_back(MakeJavaMethod(std::move(fn)));
    }
    template <class V>
    void AddField(const std::string& name, V&& value) {
        mFields[name] = detail::ToJavaValue(std::forward<V>(value));
    }

    /// The first overload that takes these arguments answers; nullopt when none does.
    std::optional<JavaValue> Call(const std::string& method,
                                  const std::vector<JavaValue>& args) const;
    std::optional<JavaValue> Get(const std::string& field) const;
    /// False when there is no such field or the value is of another type than the field's.
    bool Set(const std::string& field, const JavaValue& value);

  private:
    std::map<std::string, std::vector<JavaMethod>> mMethods;
    std::map<std::string, JavaValue> mFields;
};

/// An object living on the host side of the bridge.
class JavaInstance {
  public:
    virtual ~JavaInstance() = default;
    virtual std::string ClassName() const = 0;
    /// nullopt: no method of that name takes these arguments.
    virtual std::optional<JavaValue> Call(const std::string& method,
                                          const std::vector<JavaValue>& args) = 0;
    /// nullopt: no such field.
    virtual std::optional<JavaValue> Get(const std::string& field) = 0;
    /// False: no such field, or not of the value's type.
    virtual bool Set(const std::string& field, const JavaValue& value) = 0;
};

/// An emulated object put together from typed lambdas:
/// `std::make_shared<EmulatedObject>("a.B")->Method("f", [](int x) { return x * 2; })`.
class EmulatedObject : public JavaInstance {
  public:
    explicit EmulatedObject(std::string className) : mClassName(std::move(className)) {}

    template <class F>
    EmulatedObject& Method(const std::string& name, F fn) {
        mMembers.AddMethod(name, std::move(fn));
        return *this;
    }
    template <class V>
    EmulatedObject& Field(const std::string& name, V&& value) {
        mMembers.AddField(name, std::forward<V>(value));
        return *this;
    }

    std::string ClassName() const override { return mClassName; }
    std::optional<JavaValue> Call(const std::string& method,
                                  const std::vector<JavaValue>& args) override {
        return mMembers.Call(method, args);
    }
    std::optional<JavaValue> Get(const std::string& field) override { return mMembers.Get(field); }
    bool Set(const std::string& field, const JavaValue& value) override {
        return mMembers.Set(field, value);
    }

  private:
    std::string mClassName;
    JavaMembers mMembers;
};

/// A "java.util.List" answering size() and get(int index).
JavaRef MakeJavaList(std::vector<JavaValue> items);

/// What answers the bridge: static classes by name and the current activity. Register everything
/// at start-up; calls run on the main thread.
class JavaHost {
  public:
    /// Sees a static call after a method of the class answered it.
    using StaticCallObserver = std::function<void(const std::string& cls, const std::string& method,
                                                  const std::vector<JavaValue>& args)>;

    virtual ~JavaHost() = default;

    /// Adds a static overload; `fn` is a typed function as for MakeJavaMethod.
    template <class F>
    void RegisterStaticMethod(const std::string& cls, const std::string& method, F fn) {
        mClasses[cls].members.AddMethod(method, std::move(fn));
    }
    template <class V>
    void RegisterStaticField(const std::string& cls, const std::string& field, V&& value) {
        mClasses[cls].members.AddField(field, std::forward<V>(value));
    }
    void ObserveStaticCalls(const std::string& cls, StaticCallObserver observer);
    void SetCurrentActivity(JavaRef activity) { mActivity = std::move(activity); }
    const JavaRef& CurrentActivity() const { return mActivity; }

    // What the bridge asks; nullopt or false when there is no such member.
    bool HasClass(const std::string& cls) const { return mClasses.contains(cls); }
    std::optional<JavaValue> CallStatic(const std::string& cls, const std::string& method,
                                        const std::vector<JavaValue>& args);
    std::optional<JavaValue> GetStatic(const std::string& cls, const std::string& field) const;
    bool SetStatic(const std::string& cls, const std::string& field, const JavaValue& value);

  private:
    struct StaticClass {
        JavaMembers members;
        std::vector<StaticCallObserver> observers;
    };
    std::map<std::string, StaticClass> mClasses;
    JavaRef mActivity;
};

/// Installs the host the bridge talks to; nullptr uninstalls (the plain desktop).
void InstallJavaHost(std::unique_ptr<JavaHost> host);
/// The installed host, or nullptr.
JavaHost* GetJavaHost();

}  // namespace platform
