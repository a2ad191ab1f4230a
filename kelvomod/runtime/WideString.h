#pragma once
// Owned null-terminated wide texts: the copies that records keep of texts
// they are given (error locations, names) are made and freed here.

namespace kelvo {

// A new array holding a copy of the text and its terminator; null for null.
// The caller frees it with freeWideString.
wchar_t* duplicateWideString(const wchar_t* text);

// Frees the text when *text is set and sets *text to null. A null address
// is ignored.
void freeWideString(wchar_t** text);

}  // namespace kelvo
