// Every stitch parameter record with its flag twin.
#pragma once

#include "common/params/connect_params.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "common/params/outline_params.h"
#include "common/params/sequin_bead_info.h"
#include "common/params/stitch_sheet_data.h"
#include "common/params/text_vector_image_params.h"
