#pragma once

class QLineEdit;

// The cut of a name or address box as it is left: its text trimmed and cut to
// the display bytes the field holds (FitByteLength, mode 1 a name of 16 bytes,
// mode 2 an address line of 26). A blank box stays as it is.
void CutBoxToFit(QLineEdit* box, int mode);
