// File helpers for the data folder: whole-file reads and crash-safe writes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::files {

std::optional<std::string> ReadText(const std::string& path);
std::optional<std::vector<unsigned char>> ReadBytes(const std::string& path);

// Writes through a temporary file in the same folder, flushes it to disk, renames it over the
// old file and flushes the folder, so a crash leaves either the old or the new content.
bool WriteAtomic(const std::string& path, std::string_view data);
bool WriteAtomic(const std::string& path, const std::vector<unsigned char>& data);

bool EnsureDir(const std::string& path);
bool Exists(const std::string& path);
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
