/*
 * Stores the members of emulated classes, looks them up by name and owns the one installed host.
 * An empty optional or false means that nothing matched; logging is left to the caller.
 */
#include "platform/java_host.h"

#include <stdexcept>

namespace platform {
namespace {
// Sole owner of the host; GetJavaHost lends a plain pointer that is valid until the next install.
std::unique_ptr<JavaHost> gHost;
}

std::optional<JavaValue> JavaMembers::Call(const std::string& method,
                                           const std::vector<JavaValue>& args) const {
    auto it = mMethods.find(method);
    if (it == mMethods.end()) return std::nullopt;
    // Overloads are tried in stored order until one answers. An empty result means it declined
    // these arguments, so a void method must return a filled optional holding monostate.
    for (const JavaMethod& overload : it->second) {
        if (auto result = overload(args)) return result;
    }
    return std::nullopt;
}

std::optional<JavaValue> JavaMembers::Get(const std::string& field) const {
    auto it = mFields.find(field);
    if (it == mFields.end()) return std::nullopt;
    return it->second;
}

bool JavaMembers::Set(const std::string& field, const JavaValue& value) {
    auto it = mFields.find(field);
    // The type a field already holds is fixed: a long long (index 3) is refused by an int field
    // (index 2), and a null object (7) by a String field (6).
    if (it == mFields.end() || it->second.index() != value.index()) return false;
    it->second = value;
    return true;
}

JavaRef MakeJavaList(std::vector<JavaValue> items) {
    auto list = std::make_shared<EmulatedObject>("java.util.List");
    // Both methods share ownership of one constant copy, so the items live as long as the list's
    // methods do.
    auto shared = std::make_shared<const std::vector<JavaValue>>(std::move(items));
    list->Method("size", [shared] { return static_cast<int>(shared->size()); });
    list->Method("get", [shared](int index) {
        // Java throws here too; the bridge logs it and answers null.
        if (index < 0 || static_cast<std::size_t>(index) >= shared->size())
            throw std::out_of_range("index " + std::to_string(index) +
                                    " out of bounds for length " + std::to_string(shared->size()));
        return (*shared)[static_cast<std::size_t>(index)];
    });
    return list;
}

void JavaHost::ObserveStaticCalls(const std::string& cls, StaticCallObserver observer) {
    // Creates the class entry if needed, so observers may be added before any method is
    // registered.
    mClasses[cls].observers.push_back(std::move(observer));
}

std::optional<JavaValue> JavaHost::CallStatic(const std::string& cls, const std::string& method,
                                              const std::vector<JavaValue>& args) {
    auto it = mClasses.find(cls);
    if (it == mClasses.end()) return std::nullopt;
    auto result = it->second.members.Call(method, args);
    // Observers run after the method and only if one answered; a call that throws or matches no
    // overload is not reported.
    if (result) {
        for (const StaticCallObserver& observer : it->second.observers) observer(cls, method, args);
    }
    return result;
}

std::optional<JavaValue> JavaHost::GetStatic(const std::string& cls,
                                             const std::string& field) const {
    auto it = mClasses.find(cls);
    if (it == mClasses.end()) return std::nullopt;
    return it->second.members.Get(field);
}

bool JavaHost::SetStatic(const std::string& cls, const std::string& field, const JavaValue& value) {
    auto it = mClasses.find(cls);
    return it != mClasses.end() && it->second.members.Set(field, value);
}

// Installing destroys the previous host; passing null leaves none installed.
void InstallJavaHost(std::unique_ptr<JavaHost> host) { gHost = std::move(host); }

JavaHost* GetJavaHost() { return gHost.get(); }

}  // namespace platform
