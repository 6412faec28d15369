# Writes the demo's seed: the committed accounts and attempts, and the device's local account as a
# user who may fetch video files only, with this build's password hashed by the service itself.
#   cmake -DSERVICE=<hp_service> -DSEED=<accounts.json> -DUSERNAME=<name> -DPASSWORD=<password>
#         -DOUT=<file> -P WriteDemoSeed.cmake
if(PASSWORD STREQUAL "")
    message(FATAL_ERROR "The local account has no password to seed")
endif()
# The service reads the password from its standard input, never from its command line.
set(password_file ${OUT}.password)
file(WRITE ${password_file} "${PASSWORD}\n")
file(CHMOD ${password_file} PERMISSIONS OWNER_READ OWNER_WRITE)
execute_process(COMMAND ${SERVICE} --hash-password INPUT_FILE ${password_file} OUTPUT_VARIABLE hash
                RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE ${password_file})
if(failed)
    message(FATAL_ERROR "hp_service could not hash the local account's password")
endif()
file(READ ${SEED} seed)
# Both are plain JSON strings: the user name is the app's own, and a hash holds no quote or backslash.
string(JSON seed SET "${seed}" videoFileUsers "[{\"username\": \"${USERNAME}\", \"passwordHash\": \"${hash}\"}]")
file(WRITE ${OUT}.part "${seed}\n")
file(RENAME ${OUT}.part ${OUT})
