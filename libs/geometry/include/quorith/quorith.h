// The whole geometry library.
#pragma once

#include "quorith/quorith_api.h"
#include "quorith/numbers.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "quorith/crossings.h"
#include "quorith/polylines.h"
#include "quorith/arrows.h"
#include "quorith/pointlists.h"
#include "quorith/flatten.h"
#include "quorith/bezier.h"
#include "quorith/bezierquery.h"
#include "quorith/bezierfit.h"
#include "quorith/arcfit.h"
#include "quorith/arcbezier.h"
