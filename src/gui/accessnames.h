#pragma once
// What screen readers and keyboard-only users get from each window: every
// control's accessible name (from its label or caption), and the order and keys
// by which the keyboard reaches them. Each window calls its function once, at
// the end of its constructor, so the names stay together here.

namespace zandrel {

class frmMain;
class frmOps;
class frmInput;
class frmPal;
class frmHelp;
class frmAbout;

void SetUpAccessibility(frmMain& w);
void SetUpAccessibility(frmOps& w);
void SetUpAccessibility(frmInput& w);
void SetUpAccessibility(frmPal& w);
void SetUpAccessibility(frmHelp& w);
void SetUpAccessibility(frmAbout& w);

}  // namespace zandrel
