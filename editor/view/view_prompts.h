// The status bar's prompt of the step the design view's current tool waits for.
#pragma once

class CNrvEmbView;

// Shown after each click and key on the design and after each tool switch; a tool that waits for
// nothing it must tell leaves the prompt as it is.
void g_ShowToolPrompt(CNrvEmbView* view);
// The prompt of the view's tool when the view becomes the one shown; none when its tool has none.
void g_ShowShownToolPrompt(CNrvEmbView* view);
