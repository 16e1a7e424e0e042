#pragma once

class TStartBox;
class TStartupSequence;

// The program's long-lived modules and forms: the creation table that fills a
// start-up sequence, and their release at the end. The main block and the
// end-to-end tests build the program through these same steps.
namespace ProgramModules {

// Adds the creation steps in their order: data module first, then the main
// window, then the forms that refer to it. The main window deletes the start
// box (and clears the pointer) when it is first shown; startBox must outlive the run.
void addCreationSteps(TStartupSequence& sequence, TStartBox*& startBox);

// Deletes what the steps created (the address picker first: it stores the
// user's list values while the connection is still open) and clears the globals.
void destroy();

}  // namespace ProgramModules
