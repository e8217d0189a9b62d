// main() of every test program that shows pages: the res scheme must be known before the
// application object exists, and the web engine needs a QApplication.
#include "ResourceScheme.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ResourceScheme::RegisterScheme();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
