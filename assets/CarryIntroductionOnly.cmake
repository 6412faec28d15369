# cmake -DFROM=<rendered app folder> -DTO=<app folder> -P CarryIntroductionOnly.cmake
# Lays out the app folder's videos from the rendered set: the introduction's clip (the files at
# the top of assets/videos) and every thumbnail, but none of the volume's clips.
set(videos assets/videos)
file(REMOVE_RECURSE ${TO}/${videos})
file(GLOB introduction LIST_DIRECTORIES false RELATIVE ${FROM}/${videos} ${FROM}/${videos}/*)
file(GLOB_RECURSE thumbnails RELATIVE ${FROM}/${videos} ${FROM}/${videos}/*.png)
list(APPEND introduction ${thumbnails})
list(REMOVE_DUPLICATES introduction)
foreach(file IN LISTS introduction)
    get_filename_component(folder ${TO}/${videos}/${file} DIRECTORY)
    file(COPY ${FROM}/${videos}/${file} DESTINATION ${folder})
endforeach()
