# Writes Praat's autocorrelation F0, one frame a line: time in ms and F0 in
# Hz, 0 where Praat finds the frame unvoiced.
form Pitch
    sentence in in.wav
    sentence out pitch.txt
    positive floor 85
    positive ceiling 450
endform
Read from file: in$
To Pitch (ac): 0.01, floor, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, ceiling
n = Get number of frames
deleteFile: out$
for i to n
    t = Get time from frame number: i
    f = Get value in frame: i, "Hertz"
    if f = undefined
        f = 0
    endif
    appendFileLine: out$, fixed$ (t * 1000, 3), tab$, fixed$ (f, 3)
endfor
