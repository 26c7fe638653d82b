#pragma once
// A registry store of its own for each test: a file in a fresh folder,
// dropped again afterwards so that no test sees another's values.

#include <gtest/gtest.h>

#include "platform/os/Registry.h"
#include "platform/os/tests/TempFolder.h"

class CRegistryFixture : public ::testing::Test {
protected:
    // The store's file, relative to the test's folder.
    explicit CRegistryFixture(const char* file) : m_pFile(file) {}

    void SetUp() override { ksos::SetRegistryFile((m_folder.Path() / m_pFile).c_str()); }
    void TearDown() override { ksos::SetRegistryFile(""); }

    CTempFolder m_folder;

private:
    const char* m_pFile;
};
