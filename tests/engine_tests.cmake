# The tests of the toolkit-free code (the frame's contract and shared core,
# the dice, the code pages): the same sources on every platform. Each
# platform's test list calls engine_test (its own definition) for these.
set(ENGINE_TESTS core_test frame_contract_test dice_test roll_test codepage_test)
foreach(test IN LISTS ENGINE_TESTS)
  engine_test(${test} ${PROJECT_SOURCE_DIR}/tests/${test}.cpp)
endforeach()
# The frame's conformance suite over the platform without a toolkit.
engine_test(conformance_fake ${PROJECT_SOURCE_DIR}/tests/conformance/fake_test.cpp)
