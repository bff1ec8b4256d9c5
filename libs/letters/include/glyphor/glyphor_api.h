// Export macro of the letter-font library.
#pragma once

#define GLYPHOR_API __attribute__((visibility("default")))
