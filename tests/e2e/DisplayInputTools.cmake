# Journeys of the back key, the screen fitting and capture, the authoring tools and the developer
# harness. Included by CMakeLists.txt of this folder.

veyra_e2e_play(TheBackKeyClosesTheFrontmostPanelThenQuitsFromTheTitle back.txt STATUS 0
  LOG "Orvo OnAndroidBack" "ThankListAndroidEvent: closing the thanks list" "退出游戏"
  LOG_EXCLUDES "] ERROR ")

veyra_e2e(ADesktopWindowIsFittedToSixteenByNine STATUS 0
  ARGS --content ${VEYRA_DEMO_CONTENT} --data @WORK@/data --log @WORK@/run.log --platform editor
       --input ${VEYRA_E2E_DIR}/fit.txt
  LOG "resolution 1600x900 windowed" "windowed 高于屏幕最大分辨率" "resolution 1500x843 windowed"
  LOG_EXCLUDES "] ERROR ")

veyra_e2e(TheHarnessReloadsTheEngine STATUS 0
  ARGS --content ${VEYRA_DEMO_CONTENT} --data @WORK@/data --log @WORK@/run.log --platform editor
       --scene DevHarness --input ${VEYRA_E2E_DIR}/harness.txt
  LOG "Scene DevHarness started" "TestPlath: reloading the script engine"
  LOG_EXCLUDES "] ERROR " "Printed:")

veyra_e2e(AMissingSceneIsStatusTwo STATUS 2
  ARGS --content ${VEYRA_DEMO_CONTENT} --data @WORK@/data --log @WORK@/run.log --scene NoSuchScene
  LOG "NoSuchScene")

veyra_e2e(ToolsListThemselves STATUS 0 ARGS tools --help
  OUTPUT "add-preview-texts" "charset" "merge-texts")

veyra_e2e(AnUnknownToolIsStatusTwo STATUS 2 ARGS tools fonts OUTPUT "unknown tool 'fonts'")

add_executable(veyra_png_check ${CMAKE_CURRENT_SOURCE_DIR}/PngCheck.cpp)
target_link_libraries(veyra_png_check PRIVATE PNG::PNG)
veyra_warnings(veyra_png_check)

add_test(NAME e2e.PSavesAScreenshotThatLibpngReads
         COMMAND ${CMAKE_COMMAND} "-DVEYRA=$<TARGET_FILE:veyra>" "-DPNG_CHECK=$<TARGET_FILE:veyra_png_check>"
                 "-DCONTENT=${VEYRA_DEMO_CONTENT}" "-DINPUT=${VEYRA_E2E_DIR}/screenshot.txt"
                 "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/Screenshot" -P ${VEYRA_E2E_DIR}/RunScreenshot.cmake)
set_tests_properties(e2e.PSavesAScreenshotThatLibpngReads PROPERTIES TIMEOUT 90 LABELS e2e)

add_test(NAME e2e.EachToolRunTwiceOverTheDemoContentGivesTheSameResult
         COMMAND ${CMAKE_COMMAND} "-DVEYRA=$<TARGET_FILE:veyra>" "-DCONTENT=${VEYRA_DEMO_CONTENT}"
                 "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/ToolsTwice" -P ${VEYRA_E2E_DIR}/RunToolsTwice.cmake)
set_tests_properties(e2e.EachToolRunTwiceOverTheDemoContentGivesTheSameResult PROPERTIES TIMEOUT 120 LABELS e2e)
