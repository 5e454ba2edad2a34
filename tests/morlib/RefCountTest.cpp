// RefCountTest.cpp - reference counts and the smart pointer: taking over and adding references,
// destruction at the last release, conversions by dynamic type, assignment along a chain whose
// next link only the old object keeps alive, and counts changed from many threads at once.
#include <gtest/gtest.h>

#include "ThreadRun.h"
#include "morlib/RefCount.h"

using namespace MorlibKQ500;

namespace {

// Counts the objects alive, so that a test sees exactly when one is destroyed.
struct Tracked : CRefCount {
    explicit Tracked(int* alive, int id = 0) : alive(alive), id(id) { ++*alive; }
    ~Tracked() override { --*alive; }
    int* alive;
    int id;
};

struct OtherKind : CRefCount {};

// A link of a chain: the next object is held only by this one.
struct Link : Tracked {
    Link(int* alive, int id, Link* next) : Tracked(alive, id), next(next) {}
    CSmartRefCountPtr<Link> next;
};

// The count of `object` without changing it.
int32_t countOf(CRefCount* object) {
    object->AddRef();
    return object->Release();
}

TEST(RefCount, NewObjectStartsAtOneAndDiesAtZero) {
    int alive = 0;
    auto* object = new Tracked(&alive);
    EXPECT_EQ(object->AddRef(), 2);
    EXPECT_EQ(object->Release(), 1);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(alive, 0);
}

TEST(SmartRefCountPtr, TakesOverTheReferenceOfARawPointer) {
    int alive = 0;
    auto* object = new Tracked(&alive);
    {
        CSmartRefCountPtr<Tracked> first(object);
        EXPECT_EQ(countOf(object), 1);
        CSmartRefCountPtr<Tracked> copy(first);
        EXPECT_EQ(countOf(object), 2);
        CSmartRefCountPtr<Tracked> assigned;
        assigned = copy;
        EXPECT_EQ(countOf(object), 3);
        assigned = assigned;  // self-assignment changes nothing
        EXPECT_EQ(countOf(object), 3);
        EXPECT_EQ(assigned.get(), object);
        EXPECT_EQ(assigned->id, 0);
    }
    EXPECT_EQ(alive, 0);
}

TEST(SmartRefCountPtr, AssignmentReleasesTheOldObject) {
    int alive = 0;
    CSmartRefCountPtr<Tracked> holder(new Tracked(&alive, 1));
    CSmartRefCountPtr<Tracked> other(new Tracked(&alive, 2));
    holder = other;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(holder->id, 2);
    holder = new Tracked(&alive, 3);  // a raw pointer's reference is taken over
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(countOf(holder.get()), 1);
    holder = static_cast<Tracked*>(nullptr);
    EXPECT_FALSE(holder);
    EXPECT_EQ(alive, 1);
}

// The pointer holds the only reference of the first link, which holds the only reference of the
// second: the second must be referenced before the first is let go, or it dies before it is read.
TEST(SmartRefCountPtr, AssignmentOfTheNextLinkKeepsItAlive) {
    int alive = 0;
    CSmartRefCountPtr<Link> at(
        new Link(&alive, 1, new Link(&alive, 2, new Link(&alive, 3, nullptr))));
    ASSERT_EQ(alive, 3);
    at = at->next;
    ASSERT_TRUE(at);
    EXPECT_EQ(at->id, 2);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(countOf(at.get()), 1);
    at = at->next;
    ASSERT_TRUE(at);
    EXPECT_EQ(at->id, 3);
    EXPECT_EQ(alive, 1);
    at = at->next;  // the last link's empty pointer
    EXPECT_FALSE(at);
    EXPECT_EQ(alive, 0);
}

TEST(SmartRefCountPtr, ConversionTestsTheDynamicType) {
    int alive = 0;
    auto* object = new Tracked(&alive);
    CSmartRefCountPtr<CRefCount> base(object);

    CSmartRefCountPtr<Tracked> same(base);
    EXPECT_EQ(same.get(), object);
    EXPECT_EQ(countOf(object), 2);

    CSmartRefCountPtr<OtherKind> other(base);
    EXPECT_FALSE(other);
    EXPECT_EQ(countOf(object), 2);

    CSmartRefCountPtr<CRefCount> empty;
    CSmartRefCountPtr<Tracked> fromEmpty(empty);
    EXPECT_FALSE(fromEmpty);

    CSmartRefCountPtr<CRefCount> back(same);  // to the base type
    EXPECT_EQ(back.get(), object);
    EXPECT_EQ(countOf(object), 3);
}

TEST(SmartRefCountPtr, CopiesInManyThreadsLoseNoCount) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    int alive = 0;
    auto* object = new Tracked(&alive);
    CSmartRefCountPtr<Tracked> shared(object);
    threadrun::runTogether(kThreads, [&](int) {
        for (int i = 0; i < kRounds; ++i) {
            CSmartRefCountPtr<Tracked> copy(shared);
            CSmartRefCountPtr<Tracked> second;
            second = copy;
        }
    });
    EXPECT_EQ(countOf(object), 1);
    EXPECT_EQ(alive, 1);
    shared = static_cast<Tracked*>(nullptr);
    EXPECT_EQ(alive, 0);
}

}  // namespace
