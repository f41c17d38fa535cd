#pragma once

class QLineEdit;

// The cut of a name or address box as it is left: its text trimmed and cut to
// the display bytes the field holds (FitByteLength, mode 1 a name of 16 bytes,
// mode 2 an address line of 26). A blank box stays as it is, and so does a text
// the user has not changed since the program set it (a stored value longer than
// the field is not cut by passing through its box).
void CutBoxToFit(QLineEdit* box, int mode);

// Holds the box, as it is typed into or pasted into, to the display bytes its
// field keeps (FieldByteLimit of the mode, its text trimmed): what would pass them
// is not taken, as a box's length limit takes no more characters, so that the cut
// when the box is left takes nothing the user typed. A longer text set by the
// program (a stored value) is shown whole and may be shortened.
void LimitBoxToFit(QLineEdit* box, int mode);
