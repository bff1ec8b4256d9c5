// Export macro of the shape boolean and offset library: everything else in it stays hidden.
#pragma once

#define ZIZODIVIVA_API __attribute__((visibility("default")))
