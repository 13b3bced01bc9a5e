// Protects the calibration windows' writes and reads of coefficient files
// (brightness for a cabinet and for its modules, chroma for a cabinet, and
// the brightness read), on every shape of selection in both modes, as the
// windows drive the control: a file whose every pixel encodes its place and
// its card goes to each selected card (row by row as the window writes
// them); each card then holds its own file's values at their places,
// decoded from its state file, the other cards keep theirs, and each row's
// result is success exactly when its card holds its file.
#include "CoefOperations.h"

using namespace selection;

namespace {

// Gives each operation a class that can be built without arguments, which SELECTION_CELL needs
// because it declares a plain local variable of the type C, operation name, Operation.
// BrightnessCoefWrite, for example, becomes CBrightnessCoefWriteOperation, which holds what
// MakeBrightnessCoefWrite() returns. The module operations' Make functions are called without
// their module count, so they depend on a default argument. The forwarding base passes on seeding,
// run, check and TellsEachCard but leaves Refusal at COperation's empty answer, so RunCell takes
// the running branch for these operations and detects once more afterwards.
#define COEF_OPERATION(NAME)                                                                                          \
    class C##NAME##Operation : public CForwardedOperation<COperation> {                                              \
    public:                                                                                                          \
        C##NAME##Operation() : CForwardedOperation<COperation>(Make##NAME()) {}                                      \
    };
// The name given here has to agree in three places: the Make function it is pasted onto, the
// operation class that results, and the first argument of the suites and cells below. A mismatch
// stops the build rather than dropping a cell. The classes sit in an unnamed namespace, so they do
// not clash with classes of the same name in another source file. A further operation needs its
// line here and a suite with cells for each mode it is to run in.
COEF_OPERATION(BrightnessCoefWrite)
COEF_OPERATION(ChromaCoefWrite)
COEF_OPERATION(ModuleCoefWrite)
COEF_OPERATION(BrightnessCoefRead)
COEF_OPERATION(ModuleCoefRead)

} // namespace

// Declares the fixture SelectionBrightnessCoefWriteNetwork, derived from CNetworkCell, and must
// stand before the cells that name it. The table is five operations by two modes by seven shapes,
// 70 cells in all. Each cell is its own TEST_F with a fresh fixture as the scene and a fresh
// operation, so no results carry over from one cell to the next. RunCell looks up awaited mends by
// the suite and cell names, here SelectionBrightnessCoefWriteNetwork and CardOneAlone, so renaming
// either one also changes what that lookup is asked for.
SELECTION_SUITE(BrightnessCoefWrite, Network)
SELECTION_CELL(BrightnessCoefWrite, Network, CardOneAlone)
SELECTION_CELL(BrightnessCoefWrite, Network, AMiddleCardAlone)
SELECTION_CELL(BrightnessCoefWrite, Network, TheLastCardAlone)
SELECTION_CELL(BrightnessCoefWrite, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(BrightnessCoefWrite, Network, TwoCardsWithCardOne)
SELECTION_CELL(BrightnessCoefWrite, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(BrightnessCoefWrite, Network, EveryCard)

SELECTION_SUITE(BrightnessCoefWrite, Processor)
SELECTION_CELL(BrightnessCoefWrite, Processor, CardOneAlone)
SELECTION_CELL(BrightnessCoefWrite, Processor, AMiddleCardAlone)
SELECTION_CELL(BrightnessCoefWrite, Processor, TheLastCardAlone)
SELECTION_CELL(BrightnessCoefWrite, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(BrightnessCoefWrite, Processor, TwoCardsWithCardOne)
SELECTION_CELL(BrightnessCoefWrite, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(BrightnessCoefWrite, Processor, EveryCard)

SELECTION_SUITE(ModuleCoefWrite, Network)
SELECTION_CELL(ModuleCoefWrite, Network, CardOneAlone)
SELECTION_CELL(ModuleCoefWrite, Network, AMiddleCardAlone)
SELECTION_CELL(ModuleCoefWrite, Network, TheLastCardAlone)
SELECTION_CELL(ModuleCoefWrite, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(ModuleCoefWrite, Network, TwoCardsWithCardOne)
SELECTION_CELL(ModuleCoefWrite, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ModuleCoefWrite, Network, EveryCard)

SELECTION_SUITE(ModuleCoefWrite, Processor)
SELECTION_CELL(ModuleCoefWrite, Processor, CardOneAlone)
SELECTION_CELL(ModuleCoefWrite, Processor, AMiddleCardAlone)
SELECTION_CELL(ModuleCoefWrite, Processor, TheLastCardAlone)
SELECTION_CELL(ModuleCoefWrite, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(ModuleCoefWrite, Processor, TwoCardsWithCardOne)
SELECTION_CELL(ModuleCoefWrite, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ModuleCoefWrite, Processor, EveryCard)

SELECTION_SUITE(BrightnessCoefRead, Network)
SELECTION_CELL(BrightnessCoefRead, Network, CardOneAlone)
SELECTION_CELL(BrightnessCoefRead, Network, AMiddleCardAlone)
SELECTION_CELL(BrightnessCoefRead, Network, TheLastCardAlone)
SELECTION_CELL(BrightnessCoefRead, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(BrightnessCoefRead, Network, TwoCardsWithCardOne)
SELECTION_CELL(BrightnessCoefRead, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(BrightnessCoefRead, Network, EveryCard)

SELECTION_SUITE(BrightnessCoefRead, Processor)
SELECTION_CELL(BrightnessCoefRead, Processor, CardOneAlone)
SELECTION_CELL(BrightnessCoefRead, Processor, AMiddleCardAlone)
SELECTION_CELL(BrightnessCoefRead, Processor, TheLastCardAlone)
SELECTION_CELL(BrightnessCoefRead, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(BrightnessCoefRead, Processor, TwoCardsWithCardOne)
SELECTION_CELL(BrightnessCoefRead, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(BrightnessCoefRead, Processor, EveryCard)

SELECTION_SUITE(ModuleCoefRead, Network)
SELECTION_CELL(ModuleCoefRead, Network, CardOneAlone)
SELECTION_CELL(ModuleCoefRead, Network, AMiddleCardAlone)
SELECTION_CELL(ModuleCoefRead, Network, TheLastCardAlone)
SELECTION_CELL(ModuleCoefRead, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(ModuleCoefRead, Network, TwoCardsWithCardOne)
SELECTION_CELL(ModuleCoefRead, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ModuleCoefRead, Network, EveryCard)

SELECTION_SUITE(ModuleCoefRead, Processor)
SELECTION_CELL(ModuleCoefRead, Processor, CardOneAlone)
SELECTION_CELL(ModuleCoefRead, Processor, AMiddleCardAlone)
SELECTION_CELL(ModuleCoefRead, Processor, TheLastCardAlone)
SELECTION_CELL(ModuleCoefRead, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(ModuleCoefRead, Processor, TwoCardsWithCardOne)
SELECTION_CELL(ModuleCoefRead, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ModuleCoefRead, Processor, EveryCard)

SELECTION_SUITE(ChromaCoefWrite, Network)
SELECTION_CELL(ChromaCoefWrite, Network, CardOneAlone)
SELECTION_CELL(ChromaCoefWrite, Network, AMiddleCardAlone)
SELECTION_CELL(ChromaCoefWrite, Network, TheLastCardAlone)
SELECTION_CELL(ChromaCoefWrite, Network, TwoCardsWithoutCardOne)
SELECTION_CELL(ChromaCoefWrite, Network, TwoCardsWithCardOne)
SELECTION_CELL(ChromaCoefWrite, Network, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ChromaCoefWrite, Network, EveryCard)

SELECTION_SUITE(ChromaCoefWrite, Processor)
SELECTION_CELL(ChromaCoefWrite, Processor, CardOneAlone)
SELECTION_CELL(ChromaCoefWrite, Processor, AMiddleCardAlone)
SELECTION_CELL(ChromaCoefWrite, Processor, TheLastCardAlone)
SELECTION_CELL(ChromaCoefWrite, Processor, TwoCardsWithoutCardOne)
SELECTION_CELL(ChromaCoefWrite, Processor, TwoCardsWithCardOne)
SELECTION_CELL(ChromaCoefWrite, Processor, OneCardOnEachOfTwoPorts)
SELECTION_CELL(ChromaCoefWrite, Processor, EveryCard)
