#pragma once
// The dialog framework's notices on the event bus, for the layers it must not include.

/// Raised after every dialog's show, at the end of the frame it finished in; the mediation
/// controller answers with its menu-switch video.
inline constexpr const char* kDialogShownEvent = "DIALOG_SHOWN";
