#pragma once
// One step of the world's create, reset or destroy: a name that says what
// happens and the action. A part of the world declares its steps in its own
// folder; logic/GameWorldSteps.cpp lists them in the game object's order.

struct SGameWorldStep
{
    const char* m_pName;
    // Null while the subsystem of the step is not built.
    void (*m_pRun)();
};
