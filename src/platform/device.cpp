/*
 * Holds the process-wide device kind, Android until it is set otherwise.
 */
#include "platform/device.h"

namespace platform {
namespace {
DeviceKind gKind = DeviceKind::Android;
}

void SetDeviceKind(DeviceKind kind) { gKind = kind; }
DeviceKind GetDeviceKind() { return gKind; }

}  // namespace platform
