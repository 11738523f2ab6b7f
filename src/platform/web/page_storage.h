#pragma once

namespace zalvoria {

// The data folder of a page: /data, kept in the browser's IndexedDB. The page's script mounts
// it and reads it back from IndexedDB before the game starts (page/pre.js); these calls write
// it back.
inline constexpr const char* kPageDataFolder = "/data";

// Whether anything under the data folder was written, renamed or removed since the last call.
bool DataChanged();
// Starts writing the data folder back to IndexedDB; a call while one runs queues one more.
void StartWriteBack();
// Whether a write-back is still running (or queued).
bool WritingBack();

}  // namespace zalvoria
