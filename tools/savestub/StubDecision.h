/* What the saved-game stub says when it is run: the one decision of the
   program, kept apart from its system calls so that the host's tests can
   ask it every case. */
#ifndef KS_STUB_DECISION_H
#define KS_STUB_DECISION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum EStubAnswer
{
    STUB_SAY_SAVEGAME = 1,     /* "This is a Vantorra savegame." with an OK button */
    STUB_SAY_NOT_SAVEGAME = 2, /* the error message with the error icon */
    STUB_SAY_NOTHING = 3,      /* the seek failed: end without a message */
};

/* The smallest start offset of a saved game's data: a stub is longer. */
#define STUB_MIN_DATA_START 1025u
/* The chunk container's file header: a start closer to the end than this
   leaves no container behind the stub. */
#define STUB_CONTAINER_HEADER 8u

/* opened: the stub could open its own file; start: the data start in its
   qormap section; fileSize: the file's length; seekOk: whether setting the
   file position to start succeeded (asked only when it matters). */
enum EStubAnswer StubDecide(int opened, uint32_t start, uint32_t fileSize, int seekOk);

#ifdef __cplusplus
}
#endif

#endif
