/*
 * Drives the editor control through the steps a user would take, writes project files directly
 * where a test needs one on disk, and then compares the control with its tree. The helpers that
 * add objects take no parent, so the wanted screen or program must be current before they are
 * called. The two checks take const references and report a mismatch as a test failure, leaving
 * the state as they found it.
 */
#include "EditorTestSupport.h"

#include "NSetting.h"

NFile* EditorFixture::NewScreen(quint32 model, int width, int height, int zoom)
{
    host.acceptScreenSettings = true;
    // The callback copies the arguments and plays the part of the dialog's input. It is removed
    // after the call, so a screen created later does not inherit these values.
    host.editScreen = [=](NFile& file) {
        NqzFile& doc = file.Document();
        doc.type = model;
        doc.preview = zoom;
        doc.SetHeight(quint32(height));
        doc.SetWidth(quint32(width));
    };
    control->NewScreen();
    host.editScreen = nullptr;
    return control->GetCurrentFile();
}

QString EditorFixture::WriteProject(const QString& name, int programs)
{
    NqzFile doc;
    doc.type = ModelFiveRegions;
    doc.SetFolder(host.Settings().ProjectFolder);
    doc.SetFileName(name);
    for (int p = 0; p < programs; ++p) {
        NqzProgram* program = doc.AddProgram();
        program->name = QStringLiteral("saved %1").arg(p);
        program->AddRegion(NRegion::Text)->name = QStringLiteral("region of %1").arg(p);
    }
    // A fatal gtest assertion cannot be used in a function that returns a value, so a failed save
    // is recorded and the path is returned anyway.
    EXPECT_TRUE(doc.Save().ok());
    return doc.GetPath();
}

void EditorFixture::Click(int screen, int program, int region)
{
    // A negative index means that level was not clicked. A region index needs a program index with
    // it, because the node is found by walking down one level at a time.
    QTreeWidgetItem* node = tree.topLevelItem(screen);
    if (program >= 0)
        node = node->child(program);
    if (region >= 0)
        node = node->child(region);
    tree.setCurrentItem(node);
    if (region >= 0)
        control->SelectRegion(screen, program, region);
    else if (program >= 0)
        control->SelectProgram(screen, program);
    else
        control->SelectFile(screen);
}

NProgram* EditorFixture::AddProgram()
{
    control->AddProgram();
    return control->GetCurrentProgram();
}

NRegion* EditorFixture::AddRegion(int kind)
{
    control->AddRegion(kind);
    return control->GetCurrentRegion();
}

void ExpectTreeMatchesModel(const NControl& control, const QTreeWidget& tree)
{
    // The count checks are fatal because the loops below index both sides by position. They end
    // only this helper, and the calling test carries on.
    ASSERT_EQ(tree.topLevelItemCount(), control.GetFileCount());
    for (int i = 0; i < control.GetFileCount(); ++i) {
        SCOPED_TRACE(testing::Message() << "screen " << i);
        const NFile* file = control.GetFile(i);
        const QTreeWidgetItem* node = tree.topLevelItem(i);
        EXPECT_EQ(node, file->Node());
        EXPECT_EQ(NControl::StateIndex(node), i);
        EXPECT_EQ(node->text(0), file->Document().GetFileName());
        ASSERT_EQ(node->childCount(), file->GetProgramCount());
        ASSERT_EQ(file->Document().GetProgramCount(), file->GetProgramCount());
        for (int p = 0; p < file->GetProgramCount(); ++p) {
            SCOPED_TRACE(testing::Message() << "program " << p);
            const NProgram* program = file->GetProgram(p);
            const QTreeWidgetItem* programNode = node->child(p);
            EXPECT_EQ(programNode, program->Node());
            EXPECT_EQ(NControl::StateIndex(programNode), p);
            EXPECT_EQ(programNode->text(0), program->GetName());
            EXPECT_EQ(&program->Document(), file->Document().GetProgram(p));
            ASSERT_EQ(programNode->childCount(), program->GetRegionCount());
            ASSERT_EQ(program->Document().GetRegionCount(), program->GetRegionCount());
            for (int r = 0; r < program->GetRegionCount(); ++r) {
                const NRegion* region = program->GetRegion(r);
                EXPECT_EQ(programNode->child(r), region->Node());
                EXPECT_EQ(NControl::StateIndex(region->Node()), r);
                EXPECT_EQ(region->Node()->text(0), region->Document().name);
                EXPECT_EQ(&region->Document(), program->Document().GetRegion(r));
            }
            // With no regions the two bounds leave -1 as the one accepted value. With regions, -1
            // still passes and means none is current.
            EXPECT_GE(program->GetCurrentRegionIndex(), -1);
            EXPECT_LT(program->GetCurrentRegionIndex(), program->GetRegionCount());
        }
        EXPECT_GE(file->GetCurrentProgramIndex(), -1);
        EXPECT_LT(file->GetCurrentProgramIndex(), file->GetProgramCount());
    }
    // Screens are held to a stricter rule than programs and regions: as soon as one exists, one
    // must be current.
    if (control.GetFileCount() == 0) {
        EXPECT_EQ(control.GetCurrentIndex(), -1);
    } else {
        EXPECT_GE(control.GetCurrentIndex(), 0);
        EXPECT_LT(control.GetCurrentIndex(), control.GetFileCount());
    }
}

void ExpectSelectionFollowsModel(const NControl& control, const QTreeWidget& tree)
{
    const QTreeWidgetItem* expected = nullptr;
    // The deepest current object wins, so a current region hides its program and screen. With
    // nothing current, the tree's selection is not checked.
    if (const NRegion* region = control.GetCurrentRegion())
        expected = region->Node();
    else if (const NProgram* program = control.GetCurrentProgram())
        expected = program->Node();
    else if (const NFile* file = control.GetCurrentFile())
        expected = file->Node();
    if (expected) {
        EXPECT_EQ(tree.currentItem(), expected);
    }
}
