#pragma once
// KELVO_TEST_ADDRESS_SANITIZER is defined in builds with AddressSanitizer,
// whose shadow memory and slower runs some tests allow for.

#if defined(__SANITIZE_ADDRESS__)
#define KELVO_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVO_TEST_ADDRESS_SANITIZER 1
#endif
#endif
