// File helpers for the data folder: whole-file reads and crash-safe writes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::files {

// Whole-file reads of regular files only (a FIFO, a device or a folder reads as "no file"), and
// only up to limit bytes: a longer file reads as "no file" too.
constexpr size_t kReadLimit = size_t(64) << 20;
std::optional<std::string> ReadText(const std::string& path, size_t limit = kReadLimit);
std::optional<std::vector<unsigned char>> ReadBytes(const std::string& path,
                                                    size_t limit = kReadLimit);
// The first count bytes (fewer when the file is shorter) of a regular file.
std::optional<std::vector<unsigned char>> ReadHead(const std::string& path, size_t count);
// A read-only descriptor of a regular file, opened without blocking on a FIFO; -1 otherwise.
int OpenRegular(const std::string& path);

// Writes through a temporary file in the same folder, flushes it to disk, renames it over the
// old file and flushes the folder, so a crash leaves either the old or the new content. The
// temporary file is always created new: an entry planted under its name is never followed.
bool WriteAtomic(const std::string& path, std::string_view data);
bool WriteAtomic(const std::string& path, const std::vector<unsigned char>& data);
// The same, for a file that must not replace anything: written only where no entry of that name
// exists (a link included, which is never followed); Taken when one does.
enum class NewFile { Written, Taken, Failed };
NewFile WriteAtomicNew(const std::string& path, std::string_view data);
// Removes the temporary file a WriteAtomic of path that was cut short (a kill, a crash) left
// behind; true when there was one. Nothing ever reads it.
bool RemoveLeftoverTemporary(const std::string& path);
// Removes every leftover temporary file of a WriteAtomic in dir whose target name ends in
// suffix (".png" removes "x.png.tmp"); the number removed.
int RemoveLeftoverTemporaries(const std::string& dir, std::string_view suffix);

bool EnsureDir(const std::string& path);
bool Exists(const std::string& path);
// Whether anything at all is at path, a dangling link included (Exists follows links).
bool EntryExists(const std::string& path);
bool IsDir(const std::string& path);
bool Remove(const std::string& path);
bool Rename(const std::string& from, const std::string& to);
// File names (not paths) in a folder, sorted; empty when the folder is missing.
std::vector<std::string> List(const std::string& dir);
std::string Join(const std::string& a, const std::string& b);

// Test hook: called with the number of bytes written so far before each chunk of a WriteAtomic;
// returning false makes the write fail at that point, as a full disk or a crash would.
using WriteFaultHook = std::function<bool(size_t written)>;
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace eng::files
