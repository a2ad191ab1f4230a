#pragma once
// Reading a model file whole: its size is checked before anything is read,
// and its bytes become the model text (UTF-8, see ModelTextUtf8.h): they are
// decoded as UTF-16 when a byte-order mark or the first two bytes say so,
// else read as UTF-8.

#include <cstdint>
#include <filesystem>
#include <string>

namespace kelvo {

// The largest model file that is read, in bytes: $KELVO_MAX_MODEL_BYTES
// when it holds a whole positive number, else 256 MiB.
std::uintmax_t modelFileLimit();

// The limit as a message names it ("256 MiB", "1000 bytes").
std::wstring modelFileLimitText();

enum class ModelFileStatus { ok, cannotOpen, tooLarge };

// Reads the regular file at path into text, the model text of its bytes. A
// path that is not a regular file counts as one that cannot be opened.
ModelFileStatus readModelTextFile(const std::filesystem::path& path, std::string& text);

// The model text (UTF-8) of a model file's bytes. Only a file of more than
// two bytes can be UTF-16: FF FE is little-endian and FE FF big-endian (the
// mark is skipped); without a mark, a nonzero first byte with a zero second
// byte is little-endian and a zero first byte with a nonzero second byte
// big-endian. Anything else is UTF-8, after a UTF-8 byte-order mark if there
// is one, and kept as it is when it is well formed. Malformed sequences and
// unpaired surrogates become U+FFFD.
std::string modelTextOfFileBytes(std::string bytes);

}  // namespace kelvo
