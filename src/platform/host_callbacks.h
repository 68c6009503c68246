#pragma once
// The host's answers into the game: the effects of the eleven exported JNI callbacks,
// also used by the desktop host and the test hosts, so every host answers one way.
//
// Any thread may call these. Each one queues its effect for the game's main thread, where
// it runs in the task phase of the next tick, never inside the caller's call: the host
// may answer from inside a host method the game is calling, or from a thread of its own.
// The effect finds the PlatformManager there is at that moment; with none (the game
// has ended) it is dropped.

namespace host_callbacks {

/// `PayCallback(result)`: 2 success; 1 failure or cancel; anything else counts as 1.
void payCallback(int result);
/// `VideoCallback(result)`.
void videoCallback(int result);
/// `ShareCallback(result)`.
void shareCallback(int result);
/// `loadVideoCallback(result)`.
void loadVideoCallback(int result);
/// The host says whether a rewarded video is loaded: video ready = (available != 0).
void videoAvailable(int available);
/// `updateBanner()`: shows or hides the banner as the game wants it.
void updateBanner();
/// `RemoteConfig(a, b, c, d)`; negative values keep the current limits.
void remoteConfig(int a, int b, int c, int d);

/// Whether the game wants the banner shown. Answered at once (a host asks it before
/// drawing the banner), from a value the main thread keeps up to date.
bool canShowBanner();

}  // namespace host_callbacks
