// Sequin runs: automatic sequins (id 33) along a path entered as the bead run's, with a live
// preview of where the sequins fall, and sequins along a run (id 34), one at every node.
#pragma once

#include "tools/sequin_bead_tools.h"

class CNrvTSequin : public CNrvTBead {
public:
    explicit CNrvTSequin(CNrvEmbView* view);

    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

protected:
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;

private:
    // The sequins the stitch library would place along the path, drawn opaque.
    void DrawPreview(DRAW_PARA* dp);
    int m_bCloseAll = 0;
};

class CNrvTYSequin : public CNrvTBead {
public:
    explicit CNrvTYSequin(CNrvEmbView* view);

    void OnLButtonUp(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

protected:
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;
    void ButtonDown(DRAW_PARA* dp, int right) override;

private:
    // The line from the last node to the pointer, with the sequin the pointer would place.
    void DrawRubber(DRAW_PARA* dp);
    void DrawSequinAt(DRAW_PARA* dp, CTPoint at);
};
