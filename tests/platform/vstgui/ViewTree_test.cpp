/*
 * Builds small view trees and checks who owns what, how views find their frame and position, and
 * how attributes and class tests behave. A new object starts with one reference, held by its
 * creator; addView takes that reference over, setting a bitmap adds one, and forget gives one up,
 * with the last one deleting the object. The counting classes report their destruction through an
 * int owned by the test, so a deletion can be checked without touching the dead object.
 */
#include "ToolkitProbes.h"

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CButtons.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CKnob.h"
#include "platform/vstgui/COwned.h"
#include "platform/vstgui/CSlider.h"
#include "platform/vstgui/CSplashScreen.h"
#include "platform/vstgui/CTextEdit.h"
#include "platform/vstgui/CVuMeter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Counts its own destruction.
class CCountedView : public CView
{
public:
    // The counter is borrowed and must outlive the view, which writes to it from its destructor.
    explicit CCountedView(int* destroyed) : CView(CRect(0, 0, 10, 10)), m_pDestroyed(destroyed) {}
    ~CCountedView() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

// A bitmap of no resource that counts its own destruction.
class CCountedBitmap : public CBitmap
{
public:
    explicit CCountedBitmap(int* destroyed) : CBitmap(CResourceDescription(9999)), m_pDestroyed(destroyed) {}
    ~CCountedBitmap() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};
}  // namespace

TEST(ViewTree, ContainersOwnTheirViewsThroughTheReferenceCount)
{
    int destroyed = 0;
    auto* container = new CViewContainer(CRect(0, 0, 100, 100), nullptr);
    auto* kept = new CCountedView(&destroyed);
    auto* taken = new CCountedView(&destroyed);
    auto* shared = new CCountedView(&destroyed);
    container->addView(kept);
    container->addView(taken);
    container->addView(shared);
    // The refused second add must leave the count of views and the view's single reference
    // unchanged.
    EXPECT_FALSE(container->addView(kept)) << "a view is held once";
    EXPECT_EQ(3, container->getNbViews());

    // Taken out without forget: the caller now holds the container's reference.
    EXPECT_TRUE(container->removeView(taken, false));
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(nullptr, taken->getParentView());
    // Another owner keeps a view alive past the container.
    COwned<CView> handle(shared);
    // One reference is the container's, the other the handle's, which adds its own when built from
    // a plain pointer.
    EXPECT_EQ(2, shared->getNbReference());

    // Deleting the container drops one reference from each view it still holds: kept goes from 1
    // to 0 and dies, shared goes from 2 to 1 and stays, and taken is no longer inside.
    container->forget();
    EXPECT_EQ(1, destroyed) << "only the view the container alone held";
    handle.reset();
    EXPECT_EQ(2, destroyed);
    taken->forget();
    EXPECT_EQ(3, destroyed);
}

TEST(ViewTree, OwningHandleAdoptsSharesAndReleases)
{
    int destroyed = 0;
    {
        // makeOwned adopts the creator's reference instead of adding one, so the count is 1.
        COwned<CCountedView> first = makeOwned<CCountedView>(&destroyed);
        EXPECT_EQ(1, first->getNbReference());
        COwned<CCountedView> second = first;
        EXPECT_EQ(2, first->getNbReference());
        // Moving hands the reference over and empties the source, so the count stays 2.
        COwned<CCountedView> moved = std::move(second);
        EXPECT_FALSE(second);
        EXPECT_EQ(2, moved->getNbReference());
        auto* container = new CViewContainer(CRect(0, 0, 50, 50), nullptr);
        // release() gives up the pointer without lowering the count. Of the two references one is
        // now the container's and one is first's, so the container's end brings the count to 1 and
        // nothing is destroyed until first leaves the scope.
        container->addView(moved.release());  // the container takes that reference over
        container->forget();
        EXPECT_EQ(0, destroyed);
    }
    EXPECT_EQ(1, destroyed);
}

// A view holds its background, a knob and a slider their handle: set again, the bitmap stays;
// replaced, or with its holder gone, it goes once no one else holds it.
TEST(ViewTree, BitmapsGoWithTheirLastHolder)
{
    const CRect size(0, 0, 20, 20);
    // Each row pairs a way to make a holder with its setter. The lambdas capture nothing, so they
    // convert to plain function pointers.
    const struct
    {
        const char* holder;
        CView* (*make)(const CRect& size);
        void (*set)(CView* holder, CBitmap* bitmap);
    } cases[] = {
        {"view background", [](const CRect& r) -> CView* { return new CView(r); },
         [](CView* v, CBitmap* b) { v->setBackground(b); }},
        {"knob handle",
         [](const CRect& r) -> CView* { return new CKnob(r, nullptr, 0, nullptr, nullptr, CPoint(0, 0)); },
         [](CView* v, CBitmap* b) { static_cast<CKnob*>(v)->setHandleBitmap(b); }},
        {"slider handle",
         [](const CRect& r) -> CView* {
             return new CVerticalSlider(r, nullptr, 0, 0, 10, nullptr, nullptr, CPoint(0, 0), kBottom);
         },
         [](CView* v, CBitmap* b) { static_cast<CSlider*>(v)->setHandle(b); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.holder);
        int destroyed = 0;
        auto* bitmap = new CCountedBitmap(&destroyed);
        CView* holder = c.make(size);
        c.set(holder, bitmap);
        // One reference is the test's own, the other the holder's.
        EXPECT_EQ(2, bitmap->getNbReference());
        // Setting the bitmap it already holds must neither leak a reference nor drop one.
        c.set(holder, bitmap);
        EXPECT_EQ(2, bitmap->getNbReference()) << "set again";
        // Leaves the holder as the only owner, so setting null next must delete the bitmap.
        bitmap->forget();
        c.set(holder, nullptr);
        EXPECT_EQ(1, destroyed) << "replaced";

        // Counts into the same int as the first bitmap, so its own destruction shows as 2.
        auto* kept = new CCountedBitmap(&destroyed);
        c.set(holder, kept);
        kept->forget();
        holder->forget();
        EXPECT_EQ(2, destroyed) << "with its holder";
    }
}

TEST(ViewTree, ViewsInNestedContainersKnowTheFrameAndTheirFrameRectangle)
{
    auto* frame = new CFrame(CRect(0, 0, 200, 200), nullptr, nullptr);
    auto* outer = new CViewContainer(CRect(10, 20, 110, 120), frame);
    auto* inner = new CViewContainer(CRect(5, 5, 55, 55), frame);
    auto* view = new CProbeView(CRect(1, 2, 11, 12));
    // Built from the inside out: the outer container goes onto the frame last, with the rest
    // already in it.
    inner->addView(view);
    outer->addView(inner);
    frame->addView(outer);
    EXPECT_EQ(frame, view->getFrame());
    EXPECT_EQ(inner, view->getParentView());
    // Each container adds its left and top: 10 + 5 + 1 = 16 and 20 + 5 + 2 = 27, with right and
    // bottom 10 + 5 + 11 = 26 and 20 + 5 + 12 = 37.
    EXPECT_EQ(CRect(16, 27, 26, 37), view->getFrameRect());
    // A view's local points are in its parent's coordinates, so (1, 2) is the view's own corner.
    // Only the containers' offsets, 15 and 25, are added.
    EXPECT_EQ(CPoint(16, 27), view->localToFrame(CPoint(1, 2)));

    // Passing false leaves the container's reference with the test, hence the separate forget for
    // outer, which also ends inner and view.
    frame->removeView(outer, false);
    EXPECT_EQ(nullptr, view->getFrame()) << "a view off the frame forgets it";
    outer->forget();
    frame->forget();
}

TEST(ViewTree, AttributesKeepTaggedBytes)
{
    // Lives on the stack, so it must not be given to a container or forgotten.
    CView view(CRect(0, 0, 1, 1));
    // Five ASCII bytes, a two-byte UTF-8 character and the terminating zero make 8 bytes. The zero
    // is stored as well, which EXPECT_STREQ on the copy needs.
    const char tip[] = "Gain \xC3\xA9";
    ASSERT_TRUE(view.setAttribute(kCViewTooltipAttribute, sizeof(tip), tip));
    int32_t size = 0;
    ASSERT_TRUE(view.getAttributeSize(kCViewTooltipAttribute, size));
    EXPECT_EQ(static_cast<int32_t>(sizeof(tip)), size);
    // Four bytes cannot hold the 8 stored; the read must fail rather than cut the text short.
    char small[4];
    EXPECT_FALSE(view.getAttribute(kCViewTooltipAttribute, sizeof(small), small, size)) << "too small";
    char copy[32] = {};
    ASSERT_TRUE(view.getAttribute(kCViewTooltipAttribute, sizeof(copy), copy, size));
    EXPECT_STREQ(tip, copy);
    EXPECT_TRUE(view.removeAttribute(kCViewTooltipAttribute));
    EXPECT_FALSE(view.getAttributeSize(kCViewTooltipAttribute, size));
    // Pins the key's numeric value, so that a change to its definition shows up here.
    EXPECT_EQ(0x63767474u, kCViewTooltipAttribute);
}

TEST(ViewTree, TypeTestsNameTheClassAndItsBasesMostDerivedFirst)
{
    const CRect r(0, 0, 20, 20);
    struct Case
    {
        // Views are reference counted, so the deleter calls forget instead of delete.
        std::unique_ptr<CView, void (*)(CView*)> view;
        // The first name must be the view's own class, because the trace and the check of the copy
        // use it.
        std::vector<const char*> names;
    };
    const auto owned = [](CView* view) {
        return std::unique_ptr<CView, void (*)(CView*)>(view, [](CView* v) { v->forget(); });
    };
    Case cases[] = {
        {owned(new CView(r)), {"CView"}},
        {owned(new CControl(r)), {"CControl", "CView"}},
        {owned(new CViewContainer(r, nullptr)), {"CViewContainer", "CView"}},
        {owned(new CFrame(r, nullptr, nullptr)), {"CFrame", "CViewContainer", "CView"}},
        {owned(new CKnob(r, nullptr, 0, nullptr, nullptr)), {"CKnob", "CControl", "CView"}},
        {owned(new CAnimKnob(r, nullptr, 0, 3, 20, nullptr)), {"CAnimKnob", "CKnob", "CControl", "CView"}},
        {owned(new CVerticalSlider(r, nullptr, 0, 0, 10, nullptr, nullptr)),
         {"CVerticalSlider", "CSlider", "CControl", "CView"}},
        {owned(new CHorizontalSlider(r, nullptr, 0, 0, 10, nullptr, nullptr)),
         {"CHorizontalSlider", "CSlider", "CControl", "CView"}},
        {owned(new COnOffButton(r, nullptr, 0, nullptr)), {"COnOffButton", "CControl", "CView"}},
        {owned(new CKickButton(r, nullptr, 0, 10, nullptr)), {"CKickButton", "CControl", "CView"}},
        {owned(new CParamDisplay(r)), {"CParamDisplay", "CControl", "CView"}},
        {owned(new CTextEdit(r, nullptr, 0)), {"CTextEdit", "CParamDisplay", "CControl", "CView"}},
        {owned(new CVuMeter(r, nullptr, nullptr, 10)), {"CVuMeter", "CControl", "CView"}},
        {owned(new CSplashScreen(r, nullptr, 0, nullptr, r)), {"CSplashScreen", "CControl", "CView"}},
    };
    // Each view is asked about all of these names, so a wrong yes is caught too: a CKnob must deny
    // being a CAnimKnob.
    const char* const all[] = {
        "CView",     "CControl",        "CViewContainer",    "CFrame",       "CKnob",       "CAnimKnob",
        "CSlider",   "CVerticalSlider", "CHorizontalSlider", "COnOffButton", "CKickButton", "CParamDisplay",
        "CTextEdit", "CVuMeter",        "CSplashScreen"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.front());
        for (const char* name : all)
        {
            // Compares the text through std::string, since comparing two const char* would compare
            // addresses.
            const bool expected = std::find_if(c.names.begin(), c.names.end(), [name](const char* n) {
                                      return std::string(n) == name;
                                  }) != c.names.end();
            EXPECT_EQ(expected, c.view->isTypeOf(name)) << name;
        }
        // A class may return null here, and the copy check is then skipped. A copy carries its own
        // reference, which has to be given up separately.
        if (CView* copy = c.view->newCopy())
        {
            EXPECT_TRUE(copy->isTypeOf(c.names.front())) << "the copy is of the same class";
            copy->forget();
        }
    }
}
