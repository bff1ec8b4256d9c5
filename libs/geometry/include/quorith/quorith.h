// The whole geometry library.
#pragma once

#include "quorith/quorith_api.h"
#include "quorith/numbers.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "quorith/crossings.h"
#include "quorith/polylines.h"
#include "quorith/arrows.h"
#if __has_include("quorith/pointlists.h")
#include "quorith/pointlists.h"
#endif
#if __has_include("quorith/flatten.h")
#include "quorith/flatten.h"
#endif
#if __has_include("quorith/bezier.h")
#include "quorith/bezier.h"
#endif
#if __has_include("quorith/bezierquery.h")
#include "quorith/bezierquery.h"
#endif
#if __has_include("quorith/bezierfit.h")
#include "quorith/bezierfit.h"
#endif
#if __has_include("quorith/arcfit.h")
#include "quorith/arcfit.h"
#endif
#if __has_include("quorith/arcbezier.h")
#include "quorith/arcbezier.h"
#endif
