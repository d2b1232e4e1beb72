# Praat's autocorrelation F0 of every file a list names (one path a line),
# in one Praat process, one text file per sound in the output folder: the
# time in ms and F0 in Hz a line, 0 where Praat finds the frame unvoiced.
form Pitch of a corpus
    sentence list list.txt
    sentence outDir out
    positive floor 85
    positive ceiling 450
endform
names = Read Strings from raw text file: list$
count = Get number of strings
for k to count
    selectObject: names
    path$ = Get string: k
    if path$ <> ""
        sound = Read from file: path$
        name$ = selected$ ("Sound")
        pitch = To Pitch (ac): 0.01, floor, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, ceiling
        n = Get number of frames
        out$ = outDir$ + "/" + name$ + ".txt"
        text$ = ""
        for i to n
            t = Get time from frame number: i
            f = Get value in frame: i, "Hertz"
            if f = undefined
                f = 0
            endif
            text$ = text$ + fixed$ (t * 1000, 3) + tab$ + fixed$ (f, 3) + newline$
        endfor
        writeFile: out$, text$
        removeObject: sound, pitch
    endif
endfor
removeObject: names
