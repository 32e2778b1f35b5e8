#pragma once

class QApplication;

// The application's dark slate-grey look, for every window and dialog it opens.
void applyDarkStyle(QApplication &app);
