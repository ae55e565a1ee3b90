#pragma once

#include "EditorTestHost.h"
#include "NControl.h"
#include "NFile.h"
#include "NProgram.h"
#include "NRegion.h"
#include "NqzFile.h"
#include "NqzProgram.h"
#include "NqzRegion.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

// Model identifiers of the controller table used by the tests.
inline constexpr quint32 ModelOneRegion = 10; // QZ-T6, the new-screen default
inline constexpr quint32 ModelTwoRegions = 6; // QZ-T7
inline constexpr quint32 ModelFiveRegions = 1; // QZ-T8

// An editor root on a real tree with a recording main window.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override { control = std::make_unique<NControl>(&tree, host); }
    void TearDown() override
    {
        EXPECT_FALSE(host.busy) << "the busy flag was left set";
        control.reset();
    }

    // A new screen accepted in the settings dialog, on controller `model`.
    NFile* NewScreen(quint32 model = ModelFiveRegions, int width = 128, int height = 32, int zoom = 3);
    // A project file written to the project folder, with `programs` programs
    // of one text region each.
    QString WriteProject(const QString& name, int programs = 0);
    // What a click on a tree node does: the node becomes the tree's current
    // item and the main window's handler selects its object.
    void Click(int screen, int program = -1, int region = -1);
    NProgram* AddProgram();
    NRegion* AddRegion(int kind = NRegion::Text);

    EditorTestHost host;
    QTreeWidget tree;
    std::unique_ptr<NControl> control;
};

// The tree mirrors the model: one node per object in list order, StateIndex
// equal to the position, the document lists in the same order, and current
// indexes that name objects.
void ExpectTreeMatchesModel(const NControl& control, const QTreeWidget& tree);
// The tree's selected node is the node of the model's current object.
void ExpectSelectionFollowsModel(const NControl& control, const QTreeWidget& tree);
