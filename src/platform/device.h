#pragma once
// Whether the app runs as the emulated Android device or as a plain desktop program.

namespace platform {

enum class DeviceKind { Android, Desktop };

void SetDeviceKind(DeviceKind kind);
DeviceKind GetDeviceKind();
inline bool IsAndroid() { return GetDeviceKind() == DeviceKind::Android; }

}  // namespace platform
