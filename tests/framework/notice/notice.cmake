# The notice download tests fetch from a real HTTP server: a fixture starts it on loopback before
# the framework tests and stops it after them; the tests find its port in notice.ini.
set(ZELK_NOTICE_SERVER ${CMAKE_BINARY_DIR}/tests/notice-server)
add_test(NAME notice_server_start
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/framework/notice/notice_server.py start ${ZELK_NOTICE_SERVER})
add_test(NAME notice_server_stop
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/framework/notice/notice_server.py stop ${ZELK_NOTICE_SERVER})
set_tests_properties(notice_server_start PROPERTIES FIXTURES_SETUP notice_server TIMEOUT 60)
set_tests_properties(notice_server_stop PROPERTIES FIXTURES_CLEANUP notice_server TIMEOUT 60)
set_tests_properties(framework PROPERTIES FIXTURES_REQUIRED notice_server
                     ENVIRONMENT "ZELK_NOTICE_SERVER=Z:${ZELK_NOTICE_SERVER}/notice.ini")
