#pragma once

// Choices shared by the controls of the library.

// Thin lines drawn over a control.
enum TGUXBorderLine { blNone, blFrame, blTop, blBottom, blLeft, blRight, blLeftRight, blTopBottom };

// Which record operation a navigator or tool button stands for.
enum TGUXPanelBtn { pbFirst, pbPrior, pbNext, pbLast, pbInsert, pbDelete, pbPost, pbCancel, pbRefresh };
