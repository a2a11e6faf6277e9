#include "navigation/approuter.h"
#include "navigation/composer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using qb::AppRouter;
using qb::Composer;
using qb::TodoList;
using Route = AppRouter::Route;

TEST(AppRouter, recognizesTheNewAndTodayHostsWhateverTheScheme) {
    AppRouter router;
    EXPECT_FALSE(router.pendingRoute().has_value());
    router.handle(QStringLiteral("quillbrook://new"));
    EXPECT_EQ(router.pendingRoute(), Route::NewToday);
    router.handle(QStringLiteral("https://today/some/path?x=1#frag"));
    EXPECT_EQ(router.pendingRoute(), Route::Today);
    router.handle(QStringLiteral("anything://user:secret@new:8080/"));
    EXPECT_EQ(router.pendingRoute(), Route::NewToday);
    EXPECT_EQ(router.pendingRouteValue().toInt(), static_cast<int>(Route::NewToday));
}

TEST(AppRouter, ignoresOtherHostsAndUrlsWithoutAHost) {
    AppRouter router;
    router.handle(QStringLiteral("quillbrook://today"));
    QSignalSpy spy(&router, &AppRouter::pendingRouteChanged);
    for (const char *ignored :
         {"quillbrook://Today", "quillbrook://NEW", "quillbrook://later", "quillbrook:new",
          "quillbrook:///new", "new", "today", "quillbrook://new.example", "quillbrook://[::1]/new",
          "quillbrook://n%65w", "", " quillbrook://new"}) {
        router.handle(QString::fromLatin1(ignored));
        EXPECT_EQ(router.pendingRoute(), Route::Today) << ignored;
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST(Composer, takesOnlyExactRawListNamesFromQml) {
    Composer composer;
    QSignalSpy spy(&composer, &Composer::addingToChanged);
    composer.setAddingToRaw(QStringLiteral("today"));
    EXPECT_EQ(composer.addingTo(), TodoList::Today);
    composer.setAddingToRaw(QStringLiteral("Later")); // not a raw value: closes the draft row
    EXPECT_FALSE(composer.addingTo().has_value());
    composer.setAddingToRaw(QString());
    EXPECT_EQ(spy.count(), 2);
}

TEST(AppRouter, takesTheUrlArgumentsAfterTheProgramNameInOrder) {
    EXPECT_EQ(AppRouter::urlArguments({"/usr/bin/quillbrook", "-cloudKitDisabled",
                                       "quillbrook://today", "--self-test", "x://new", "today"}),
              (QStringList{"quillbrook://today", "x://new"}));
    EXPECT_TRUE(AppRouter::urlArguments({"quillbrook://new"}).isEmpty());
    EXPECT_TRUE(AppRouter::urlArguments({}).isEmpty());
}
