#include "engine_table.h"

namespace plorwin {

void g_CreateTatamiFill(CList<dPOINT>&, FILL_REGION&, CList<dPOINT>&, FILL_REGION&, FILL_PARAM&, STITCH_PARAM&,
                        CList<STITCH_PT>&) {}

}  // namespace plorwin
