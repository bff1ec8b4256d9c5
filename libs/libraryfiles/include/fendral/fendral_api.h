// Export macro of the library-file library.
#pragma once

#define FENDRAL_API __attribute__((visibility("default")))
