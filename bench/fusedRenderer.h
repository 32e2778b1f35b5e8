#pragma once

class TCanvas;
class TDialScene;

// The renderer as it was before a ring's division was computed apart from the circle that
// places it: one pass that works out each mark's value and angle and draws it at once. Kept
// as the baseline the split renderer is measured against; it draws the same pixels.
void drawFused(TDialScene &scene, TCanvas &canvas);
